// Fog from the camera depth: each pixel's ray is its interpolated frustum corner ray (to the
// far plane) times its linear depth. Pass 0 fogs by distance beyond the start, thinned with
// height above "_FogHeight".x; pass 1 by distance only; pass 2 by height only.
Shader "Hidden/ImageEffects/DistanceFog" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _FrustumCorners;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_TEXCOORD1;
void main ()
{
  gl_Position = glstate_matrix_mvp * vec4 (_glesVertex.xy, 0.1, 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  highp float row = floor (_glesVertex.z + 0.5);
  highp vec4 r0 = vec4 (_FrustumCorners[0][0], _FrustumCorners[1][0], _FrustumCorners[2][0], _FrustumCorners[3][0]);
  highp vec4 r1 = vec4 (_FrustumCorners[0][1], _FrustumCorners[1][1], _FrustumCorners[2][1], _FrustumCorners[3][1]);
  highp vec4 r2 = vec4 (_FrustumCorners[0][2], _FrustumCorners[1][2], _FrustumCorners[2][2], _FrustumCorners[3][2]);
  highp vec4 r3 = vec4 (_FrustumCorners[0][3], _FrustumCorners[1][3], _FrustumCorners[2][3], _FrustumCorners[3][3]);
  xlv_TEXCOORD1 = (row < 0.5 ? r0 : (row < 1.5 ? r1 : (row < 2.5 ? r2 : r3))).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _FogStart;
uniform highp vec4 _FogHeight;
uniform highp float _FogDensity;
uniform lowp vec4 _FogTint;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_TEXCOORD1;
void main ()
{
  highp float d = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp vec3 ray = depth01 * xlv_TEXCOORD1;
  highp vec3 world = _CameraWS.xyz + ray;
  highp float start = 1.0 / _FogStart.x;
  highp float distance = max (length (ray) - start, 0.0);
  highp float height = max (world.y - _FogHeight.x, 0.0) * _FogHeight.y;
  highp float fog = 1.0 - exp (-distance * _FogDensity * exp (-height));
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  gl_FragColor = vec4 (mix (c.rgb, _FogTint.rgb, clamp (fog, 0.0, 1.0)), c.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _FrustumCorners;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_TEXCOORD1;
void main ()
{
  gl_Position = glstate_matrix_mvp * vec4 (_glesVertex.xy, 0.1, 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  highp float row = floor (_glesVertex.z + 0.5);
  highp vec4 r0 = vec4 (_FrustumCorners[0][0], _FrustumCorners[1][0], _FrustumCorners[2][0], _FrustumCorners[3][0]);
  highp vec4 r1 = vec4 (_FrustumCorners[0][1], _FrustumCorners[1][1], _FrustumCorners[2][1], _FrustumCorners[3][1]);
  highp vec4 r2 = vec4 (_FrustumCorners[0][2], _FrustumCorners[1][2], _FrustumCorners[2][2], _FrustumCorners[3][2]);
  highp vec4 r3 = vec4 (_FrustumCorners[0][3], _FrustumCorners[1][3], _FrustumCorners[2][3], _FrustumCorners[3][3]);
  xlv_TEXCOORD1 = (row < 0.5 ? r0 : (row < 1.5 ? r1 : (row < 2.5 ? r2 : r3))).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _FogStart;
uniform highp vec4 _FogHeight;
uniform highp float _FogDensity;
uniform lowp vec4 _FogTint;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_TEXCOORD1;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float d = texture (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp vec3 ray = depth01 * xlv_TEXCOORD1;
  highp vec3 world = _CameraWS.xyz + ray;
  highp float start = 1.0 / _FogStart.x;
  highp float distance = max (length (ray) - start, 0.0);
  highp float height = max (world.y - _FogHeight.x, 0.0) * _FogHeight.y;
  highp float fog = 1.0 - exp (-distance * _FogDensity * exp (-height));
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (mix (c.rgb, _FogTint.rgb, clamp (fog, 0.0, 1.0)), c.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _FrustumCorners;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_TEXCOORD1;
void main ()
{
  gl_Position = glstate_matrix_mvp * vec4 (_glesVertex.xy, 0.1, 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  highp float row = floor (_glesVertex.z + 0.5);
  highp vec4 r0 = vec4 (_FrustumCorners[0][0], _FrustumCorners[1][0], _FrustumCorners[2][0], _FrustumCorners[3][0]);
  highp vec4 r1 = vec4 (_FrustumCorners[0][1], _FrustumCorners[1][1], _FrustumCorners[2][1], _FrustumCorners[3][1]);
  highp vec4 r2 = vec4 (_FrustumCorners[0][2], _FrustumCorners[1][2], _FrustumCorners[2][2], _FrustumCorners[3][2]);
  highp vec4 r3 = vec4 (_FrustumCorners[0][3], _FrustumCorners[1][3], _FrustumCorners[2][3], _FrustumCorners[3][3]);
  xlv_TEXCOORD1 = (row < 0.5 ? r0 : (row < 1.5 ? r1 : (row < 2.5 ? r2 : r3))).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _FogStart;
uniform highp vec4 _FogHeight;
uniform highp float _FogDensity;
uniform lowp vec4 _FogTint;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_TEXCOORD1;
void main ()
{
  highp float d = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp vec3 ray = depth01 * xlv_TEXCOORD1;
  highp vec3 world = _CameraWS.xyz + ray;
  highp float start = 1.0 / _FogStart.x;
  highp float distance = max (length (ray) - start, 0.0);
  highp float height = max (world.y - _FogHeight.x, 0.0) * _FogHeight.y;
  highp float fog = 1.0 - exp (-distance * _FogDensity);
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  gl_FragColor = vec4 (mix (c.rgb, _FogTint.rgb, clamp (fog, 0.0, 1.0)), c.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _FrustumCorners;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_TEXCOORD1;
void main ()
{
  gl_Position = glstate_matrix_mvp * vec4 (_glesVertex.xy, 0.1, 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  highp float row = floor (_glesVertex.z + 0.5);
  highp vec4 r0 = vec4 (_FrustumCorners[0][0], _FrustumCorners[1][0], _FrustumCorners[2][0], _FrustumCorners[3][0]);
  highp vec4 r1 = vec4 (_FrustumCorners[0][1], _FrustumCorners[1][1], _FrustumCorners[2][1], _FrustumCorners[3][1]);
  highp vec4 r2 = vec4 (_FrustumCorners[0][2], _FrustumCorners[1][2], _FrustumCorners[2][2], _FrustumCorners[3][2]);
  highp vec4 r3 = vec4 (_FrustumCorners[0][3], _FrustumCorners[1][3], _FrustumCorners[2][3], _FrustumCorners[3][3]);
  xlv_TEXCOORD1 = (row < 0.5 ? r0 : (row < 1.5 ? r1 : (row < 2.5 ? r2 : r3))).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _FogStart;
uniform highp vec4 _FogHeight;
uniform highp float _FogDensity;
uniform lowp vec4 _FogTint;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_TEXCOORD1;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float d = texture (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp vec3 ray = depth01 * xlv_TEXCOORD1;
  highp vec3 world = _CameraWS.xyz + ray;
  highp float start = 1.0 / _FogStart.x;
  highp float distance = max (length (ray) - start, 0.0);
  highp float height = max (world.y - _FogHeight.x, 0.0) * _FogHeight.y;
  highp float fog = 1.0 - exp (-distance * _FogDensity);
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (mix (c.rgb, _FogTint.rgb, clamp (fog, 0.0, 1.0)), c.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _FrustumCorners;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_TEXCOORD1;
void main ()
{
  gl_Position = glstate_matrix_mvp * vec4 (_glesVertex.xy, 0.1, 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  highp float row = floor (_glesVertex.z + 0.5);
  highp vec4 r0 = vec4 (_FrustumCorners[0][0], _FrustumCorners[1][0], _FrustumCorners[2][0], _FrustumCorners[3][0]);
  highp vec4 r1 = vec4 (_FrustumCorners[0][1], _FrustumCorners[1][1], _FrustumCorners[2][1], _FrustumCorners[3][1]);
  highp vec4 r2 = vec4 (_FrustumCorners[0][2], _FrustumCorners[1][2], _FrustumCorners[2][2], _FrustumCorners[3][2]);
  highp vec4 r3 = vec4 (_FrustumCorners[0][3], _FrustumCorners[1][3], _FrustumCorners[2][3], _FrustumCorners[3][3]);
  xlv_TEXCOORD1 = (row < 0.5 ? r0 : (row < 1.5 ? r1 : (row < 2.5 ? r2 : r3))).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _FogStart;
uniform highp vec4 _FogHeight;
uniform highp float _FogDensity;
uniform lowp vec4 _FogTint;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_TEXCOORD1;
void main ()
{
  highp float d = texture2D (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp vec3 ray = depth01 * xlv_TEXCOORD1;
  highp vec3 world = _CameraWS.xyz + ray;
  highp float start = 1.0 / _FogStart.x;
  highp float distance = max (length (ray) - start, 0.0);
  highp float height = max (world.y - _FogHeight.x, 0.0) * _FogHeight.y;
  highp float fog = exp (-height) * (depth01 < 0.9999 ? 1.0 : 0.0);
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  gl_FragColor = vec4 (mix (c.rgb, _FogTint.rgb, clamp (fog, 0.0, 1.0)), c.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _FrustumCorners;
out highp vec2 xlv_TEXCOORD0;
out highp vec3 xlv_TEXCOORD1;
void main ()
{
  gl_Position = glstate_matrix_mvp * vec4 (_glesVertex.xy, 0.1, 1.0);
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  highp float row = floor (_glesVertex.z + 0.5);
  highp vec4 r0 = vec4 (_FrustumCorners[0][0], _FrustumCorners[1][0], _FrustumCorners[2][0], _FrustumCorners[3][0]);
  highp vec4 r1 = vec4 (_FrustumCorners[0][1], _FrustumCorners[1][1], _FrustumCorners[2][1], _FrustumCorners[3][1]);
  highp vec4 r2 = vec4 (_FrustumCorners[0][2], _FrustumCorners[1][2], _FrustumCorners[2][2], _FrustumCorners[3][2]);
  highp vec4 r3 = vec4 (_FrustumCorners[0][3], _FrustumCorners[1][3], _FrustumCorners[2][3], _FrustumCorners[3][3]);
  xlv_TEXCOORD1 = (row < 0.5 ? r0 : (row < 1.5 ? r1 : (row < 2.5 ? r2 : r3))).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _FogStart;
uniform highp vec4 _FogHeight;
uniform highp float _FogDensity;
uniform lowp vec4 _FogTint;
in highp vec2 xlv_TEXCOORD0;
in highp vec3 xlv_TEXCOORD1;
out mediump vec4 _glesFragColor;
void main ()
{
  highp float d = texture (_CameraDepthTexture, xlv_TEXCOORD0).r;
  highp float depth01 = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
  highp vec3 ray = depth01 * xlv_TEXCOORD1;
  highp vec3 world = _CameraWS.xyz + ray;
  highp float start = 1.0 / _FogStart.x;
  highp float distance = max (length (ray) - start, 0.0);
  highp float height = max (world.y - _FogHeight.x, 0.0) * _FogHeight.y;
  highp float fog = exp (-height) * (depth01 < 0.9999 ? 1.0 : 0.0);
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (mix (c.rgb, _FogTint.rgb, clamp (fog, 0.0, 1.0)), c.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
