// Depth-based ambient occlusion in five passes. Passes 0 to 2 write the term (1 open, 0 closed in)
// from the camera's depth-and-normals texture with 4, 8 or 12 samples within "_Params".x, turned
// by "_NoiseTex"; a sample nearer than the centre by at least "_Params".y occludes, fading with
// distance by "_Params".z, the sum scaled by "_Params".w. Pass 3 is one step of the separable blur of
// the term in "_OcclusionTex" along "_TexelOffsetScale"; pass 4 darkens the source by the term.
// Where nothing was drawn into the depth-and-normals texture (the sky, and whatever draws without
// it) it keeps its clear value, a depth just beyond the far plane (drawn depths stop at 0.999 of
// it): nothing there to occlude, so the term is 1. Comparing that depth with its neighbours' would
// not do: scaled to the far plane, the sampler's rounding of a full channel (a part in 65536) is
// already more than the near limit, and the open sky would count as closed in.
Shader "Hidden/ImageEffects/DepthOcclusion" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_NoiseTex ("Noise", 2D) = "grey" {}
		_OcclusionTex ("Occlusion term", 2D) = "white" {}
		_FarCorner ("Far corner", Vector) = (1, 1, 1, 0)
		_NoiseScale ("Noise scale", Vector) = (1, 1, 0, 0)
		_Params ("Radius, near, falloff, strength", Vector) = (0.4, 0.01, 1, 1.5)
		_TexelOffsetScale ("Blur step", Vector) = (0, 0, 0, 0)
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
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _NoiseTex;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 centre = texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0);
  highp float centreDepth = dot (centre.zw, vec2 (1.0, 1.0 / 255.0));
  if (centreDepth > 0.9995) {
    gl_FragColor = vec4 (1.0);
    return;
  }
  highp float depth = centreDepth * _FarCorner.z;
  highp vec2 turn = texture2D (_NoiseTex, xlv_TEXCOORD0 * _NoiseScale.xy).xy * 2.0 - 1.0;
  highp vec2 reach = _Params.x / max (depth, _Params.y) * vec2 (_FarCorner.z / _FarCorner.x, _FarCorner.z / _FarCorner.y) * 0.5;
  highp float occlusion = 0.0;
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, 1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, -1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  gl_FragColor = vec4 (clamp (1.0 - occlusion / 4.0 * _Params.w, 0.0, 1.0));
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
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _NoiseTex;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 centre = texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0);
  highp float centreDepth = dot (centre.zw, vec2 (1.0, 1.0 / 255.0));
  if (centreDepth > 0.9995) {
    _glesFragColor = vec4 (1.0);
    return;
  }
  highp float depth = centreDepth * _FarCorner.z;
  highp vec2 turn = texture (_NoiseTex, xlv_TEXCOORD0 * _NoiseScale.xy).xy * 2.0 - 1.0;
  highp vec2 reach = _Params.x / max (depth, _Params.y) * vec2 (_FarCorner.z / _FarCorner.x, _FarCorner.z / _FarCorner.y) * 0.5;
  highp float occlusion = 0.0;
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, 1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, -1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  _glesFragColor = vec4 (clamp (1.0 - occlusion / 4.0 * _Params.w, 0.0, 1.0));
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
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _NoiseTex;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 centre = texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0);
  highp float centreDepth = dot (centre.zw, vec2 (1.0, 1.0 / 255.0));
  if (centreDepth > 0.9995) {
    gl_FragColor = vec4 (1.0);
    return;
  }
  highp float depth = centreDepth * _FarCorner.z;
  highp vec2 turn = texture2D (_NoiseTex, xlv_TEXCOORD0 * _NoiseScale.xy).xy * 2.0 - 1.0;
  highp vec2 reach = _Params.x / max (depth, _Params.y) * vec2 (_FarCorner.z / _FarCorner.x, _FarCorner.z / _FarCorner.y) * 0.5;
  highp float occlusion = 0.0;
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, 1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, -1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.7, 0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.7, 0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.7, -0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.7, -0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  gl_FragColor = vec4 (clamp (1.0 - occlusion / 8.0 * _Params.w, 0.0, 1.0));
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
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _NoiseTex;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 centre = texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0);
  highp float centreDepth = dot (centre.zw, vec2 (1.0, 1.0 / 255.0));
  if (centreDepth > 0.9995) {
    _glesFragColor = vec4 (1.0);
    return;
  }
  highp float depth = centreDepth * _FarCorner.z;
  highp vec2 turn = texture (_NoiseTex, xlv_TEXCOORD0 * _NoiseScale.xy).xy * 2.0 - 1.0;
  highp vec2 reach = _Params.x / max (depth, _Params.y) * vec2 (_FarCorner.z / _FarCorner.x, _FarCorner.z / _FarCorner.y) * 0.5;
  highp float occlusion = 0.0;
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, 1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, -1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.7, 0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.7, 0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.7, -0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.7, -0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  _glesFragColor = vec4 (clamp (1.0 - occlusion / 8.0 * _Params.w, 0.0, 1.0));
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
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _NoiseTex;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec4 centre = texture2D (_CameraDepthNormalsTexture, xlv_TEXCOORD0);
  highp float centreDepth = dot (centre.zw, vec2 (1.0, 1.0 / 255.0));
  if (centreDepth > 0.9995) {
    gl_FragColor = vec4 (1.0);
    return;
  }
  highp float depth = centreDepth * _FarCorner.z;
  highp vec2 turn = texture2D (_NoiseTex, xlv_TEXCOORD0 * _NoiseScale.xy).xy * 2.0 - 1.0;
  highp vec2 reach = _Params.x / max (depth, _Params.y) * vec2 (_FarCorner.z / _FarCorner.x, _FarCorner.z / _FarCorner.y) * 0.5;
  highp float occlusion = 0.0;
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, 1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, -1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.7, 0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.7, 0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.7, -0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.7, -0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.4, 0.9), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.9, 0.4), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.4, -0.9), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.9, -0.4), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture2D (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  gl_FragColor = vec4 (clamp (1.0 - occlusion / 12.0 * _Params.w, 0.0, 1.0));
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
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _NoiseTex;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec4 centre = texture (_CameraDepthNormalsTexture, xlv_TEXCOORD0);
  highp float centreDepth = dot (centre.zw, vec2 (1.0, 1.0 / 255.0));
  if (centreDepth > 0.9995) {
    _glesFragColor = vec4 (1.0);
    return;
  }
  highp float depth = centreDepth * _FarCorner.z;
  highp vec2 turn = texture (_NoiseTex, xlv_TEXCOORD0 * _NoiseScale.xy).xy * 2.0 - 1.0;
  highp vec2 reach = _Params.x / max (depth, _Params.y) * vec2 (_FarCorner.z / _FarCorner.x, _FarCorner.z / _FarCorner.y) * 0.5;
  highp float occlusion = 0.0;
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, 1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-1, 0), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0, -1), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.7, 0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.7, 0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.7, -0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.7, -0.7), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.4, 0.9), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.9, 0.4), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (-0.4, -0.9), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  {
    highp vec2 at = xlv_TEXCOORD0 + reflect (vec2 (0.9, -0.4), normalize (turn + vec2 (0.001))) * reach;
    highp float d = dot (texture (_CameraDepthNormalsTexture, at).zw, vec2 (1.0, 1.0 / 255.0)) * _FarCorner.z;
    highp float closer = depth - d;
    occlusion += step (_Params.y, closer) * clamp (1.0 - closer * _Params.z / _Params.x, 0.0, 1.0);
  }
  _glesFragColor = vec4 (clamp (1.0 - occlusion / 12.0 * _Params.w, 0.0, 1.0));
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
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _OcclusionTex;
uniform highp vec4 _TexelOffsetScale;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  highp vec2 step = _TexelOffsetScale.xy;
  gl_FragColor = (texture2D (_OcclusionTex, xlv_TEXCOORD0 - step) + texture2D (_OcclusionTex, xlv_TEXCOORD0)
                  + texture2D (_OcclusionTex, xlv_TEXCOORD0 + step)) * (1.0 / 3.0);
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
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _OcclusionTex;
uniform highp vec4 _TexelOffsetScale;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 step = _TexelOffsetScale.xy;
  _glesFragColor = (texture (_OcclusionTex, xlv_TEXCOORD0 - step) + texture (_OcclusionTex, xlv_TEXCOORD0)
                  + texture (_OcclusionTex, xlv_TEXCOORD0 + step)) * (1.0 / 3.0);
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
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _OcclusionTex;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 src = texture2D (_MainTex, xlv_TEXCOORD0);
  gl_FragColor = vec4 (src.rgb * texture2D (_OcclusionTex, xlv_TEXCOORD0).r, src.a);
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
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _OcclusionTex;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 src = texture (_MainTex, xlv_TEXCOORD0);
  _glesFragColor = vec4 (src.rgb * texture (_OcclusionTex, xlv_TEXCOORD0).r, src.a);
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
