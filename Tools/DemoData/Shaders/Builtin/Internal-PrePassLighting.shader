// The light pre-pass's lights: each pixel of a light's volume (or screen rectangle) finds its
// surface from the camera depth and the base pass's normals, and adds the light's diffuse term
// (colour) and specular term (alpha) to the light buffer. Pass 0 keeps the buffer in low dynamic
// range as 2^-light, multiplied in (cleared to 1: no light); pass 1, for cameras rendering in
// HDR, adds the light itself (cleared to 0). Shadows: a directional light's screen-space shadows,
// a spot light's map (compared in the shader or on sampling), a point light's cube of distances.
Shader "Hidden/Internal-PrePassLighting" {
	SubShader {
		Pass {
			ZWrite Off
			Blend DstColor Zero
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
"!!GLES
#define POINT 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define POINT 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
"!!GLES
#define DIRECTIONAL 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
"!!GLES
#define SPOT 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define SPOT 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "POINT_COOKIE" }
					Bind "vertex" Vertex
"!!GLES
#define POINT_COOKIE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT_COOKIE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define POINT_COOKIE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL_COOKIE" }
					Bind "vertex" Vertex
"!!GLES
#define DIRECTIONAL_COOKIE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL_COOKIE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define DIRECTIONAL_COOKIE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
"!!GLES
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
"!!GLES
#define SPOT 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "POINT" "SHADOWS_CUBE" }
					Bind "vertex" Vertex
"!!GLES
#define POINT 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT" "SHADOWS_CUBE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define POINT 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 0
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "POINT" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "POINT_COOKIE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] CUBE "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT_COOKIE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] CUBE "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTexture0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTexture0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D SetTexture 4 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D SetTexture 4 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D SetTexture 4 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D SetTexture 4 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_ShadowMapTexture] CUBE "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_ShadowMapTexture] CUBE "!!GLES3" }
			}
		}
		Pass {
			ZWrite Off
			Blend One One
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
"!!GLES
#define POINT 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define POINT 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
"!!GLES
#define DIRECTIONAL 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
"!!GLES
#define SPOT 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define SPOT 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "POINT_COOKIE" }
					Bind "vertex" Vertex
"!!GLES
#define POINT_COOKIE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT_COOKIE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define POINT_COOKIE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL_COOKIE" }
					Bind "vertex" Vertex
"!!GLES
#define DIRECTIONAL_COOKIE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL_COOKIE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define DIRECTIONAL_COOKIE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
"!!GLES
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define DIRECTIONAL 1
#define SHADOWS_SCREEN 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
"!!GLES
#define SPOT 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" "SHADOWS_DEPTH" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
"!!GLES
#extension GL_EXT_shadow_samplers : require
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define SPOT 1
#define SHADOWS_DEPTH 1
#define SHADOWS_NATIVE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "POINT" "SHADOWS_CUBE" }
					Bind "vertex" Vertex
"!!GLES
#define POINT 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
varying highp vec4 xlv_SCREEN;
varying highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture2D (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture2D (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture2D (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture2D (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture2D (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= textureCube (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture2D (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + shadow2DEXT (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture2D (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (textureCube (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  gl_FragData[0] = light;
#else
  gl_FragData[0] = exp2 (-light);
#endif
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { "POINT" "SHADOWS_CUBE" }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#define POINT 1
#define SHADOWS_CUBE 1
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec4 xlv_SCREEN;
out highp vec3 xlv_RAY;
void main ()
{
  highp vec4 clip = glstate_matrix_mvp * _glesVertex;
  gl_Position = clip;
  xlv_SCREEN = vec4 ((clip.xy + clip.w) * 0.5, 0.0, clip.w);
  // Toward the point in the camera's own axes (z forward).
  xlv_RAY = (glstate_matrix_modelview0 * _glesVertex).xyz * vec3 (1.0, 1.0, -1.0);
}
#endif
#ifdef FRAGMENT
in highp vec4 xlv_SCREEN;
in highp vec3 xlv_RAY;
uniform highp sampler2D _CameraDepthTexture;
uniform mediump sampler2D _CameraNormalsTexture;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _WorldSpaceCameraPos;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightShadowData;
uniform highp vec4 orbel_ShadowFadeCenterAndType;
#if defined (POINT) || defined (SPOT) || defined (POINT_COOKIE)
uniform highp sampler2D _LightTextureB0;
#endif
#if defined (SPOT) || defined (DIRECTIONAL_COOKIE)
uniform highp sampler2D _LightTexture0;
#elif defined (POINT_COOKIE)
uniform highp samplerCube _LightTexture0;
#endif
#if defined (SHADOWS_CUBE)
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
#elif defined (SHADOWS_DEPTH) && defined (SHADOWS_NATIVE)
uniform lowp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_DEPTH)
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
#elif defined (SHADOWS_SCREEN)
uniform highp sampler2D _ShadowMapTexture;
#endif
out mediump vec4 _glesFragColor;
void main ()
{
  // The surface behind the pixel, from the depth of the base pass.
  highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w;
  highp float depth = texture (_CameraDepthTexture, uv).x;
  highp vec3 ray = xlv_RAY * (_ProjectionParams.z / xlv_RAY.z);
  highp float linearDepth = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
  highp vec3 worldPos = (_CameraToWorld * vec4 (ray * linearDepth, 1.0)).xyz;
  mediump vec4 normalAndPower = texture (_CameraNormalsTexture, uv);
  highp vec3 normal = normalize (normalAndPower.xyz * 2.0 - 1.0);
#if defined (DIRECTIONAL) || defined (DIRECTIONAL_COOKIE)
  highp vec3 lightDir = -_LightDir.xyz;
  highp float atten = 1.0;
#if defined (DIRECTIONAL_COOKIE)
  atten = texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xy).w;
#endif
#else
  highp vec3 toLight = _LightPos.xyz - worldPos;
  highp float distanceSq = dot (toLight, toLight);
  highp vec3 lightDir = toLight * inversesqrt (max (distanceSq, 1e-8));
  highp float atten = texture (_LightTextureB0, vec2 (distanceSq * _LightPos.w)).w * float (distanceSq * _LightPos.w < 1.0);
#if defined (SPOT)
  // In front of the spot the light matrix leaves w negative.
  highp vec4 cookieCoord = _LightMatrix0 * vec4 (worldPos, 1.0);
  atten *= float (cookieCoord.w < 0.0) * texture (_LightTexture0, cookieCoord.xy / cookieCoord.w).w;
#elif defined (POINT_COOKIE)
  atten *= texture (_LightTexture0, (_LightMatrix0 * vec4 (worldPos, 1.0)).xyz).w;
#endif
#endif
  highp float shadow = 1.0;
#if defined (SHADOWS_SCREEN)
  shadow = texture (_ShadowMapTexture, uv).x;
#elif defined (SHADOWS_DEPTH)
  highp vec4 shadowCoord = _World2Shadow * vec4 (worldPos, 1.0);
  highp vec3 coord = shadowCoord.xyz / shadowCoord.w;
#if defined (SHADOWS_NATIVE)
  shadow = _LightShadowData.x + texture (_ShadowMapTexture, coord) * (1.0 - _LightShadowData.x);
#else
  shadow = texture (_ShadowMapTexture, coord.xy).x < coord.z ? _LightShadowData.x : 1.0;
#endif
#elif defined (SHADOWS_CUBE)
  highp vec3 fromLight = worldPos - _LightPositionRange.xyz;
  highp float stored = dot (texture (_ShadowMapTexture, fromLight), vec4 (1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  shadow = stored < length (fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
#endif
#if defined (SHADOWS_SCREEN) || defined (SHADOWS_DEPTH) || defined (SHADOWS_CUBE)
  highp vec3 fadeCenter = orbel_ShadowFadeCenterAndType.w > 0.5 ? orbel_ShadowFadeCenterAndType.xyz : _WorldSpaceCameraPos.xyz;
  shadow = mix (shadow, 1.0, clamp (length (worldPos - fadeCenter) * _LightShadowData.z + _LightShadowData.w, 0.0, 1.0));
#endif
  highp float diffuse = max (0.0, dot (normal, lightDir)) * atten * shadow;
  highp vec3 toEye = normalize (_WorldSpaceCameraPos.xyz - worldPos);
  highp float specular = normalAndPower.w > 0.0 ? pow (max (0.0, dot (normal, normalize (lightDir + toEye))), normalAndPower.w * 128.0) * diffuse : 0.0;
  highp vec4 light = vec4 (_LightColor.rgb * diffuse, specular * dot (_LightColor.rgb, vec3 (0.22, 0.707, 0.071)));
#if 1
  _glesFragColor = light;
#else
  _glesFragColor = exp2 (-light);
#endif
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { "POINT" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "POINT_COOKIE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] CUBE "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT_COOKIE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] CUBE "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTexture0] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL_COOKIE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTexture0] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D SetTexture 4 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D SetTexture 4 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D SetTexture 4 [_ShadowMapTexture] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_LightTexture0] 2D SetTexture 4 [_ShadowMapTexture] 2D "!!GLES3" }
				SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_ShadowMapTexture] CUBE "!!GLES" }
				SubProgram "gles3 " { Keywords { "POINT" "SHADOWS_CUBE" } SetTexture 0 [_CameraDepthTexture] 2D SetTexture 1 [_CameraNormalsTexture] 2D SetTexture 2 [_LightTextureB0] 2D SetTexture 3 [_ShadowMapTexture] CUBE "!!GLES3" }
			}
		}
	}
	Fallback Off
}
