// Widgets under 2 soft-clipping panels: as the plain widget shader, faded out over the
// soft border of each panel's clip rectangle. Each level's range maps the batch's vertices
// into -1..1 across that rectangle (after turning them by the level's angle); its arguments
// hold the edge sharpness and the angle's sine and cosine.
Shader "Hidden/Toolkit/Unlit Transparent Colored 2" {
	Properties {
		_MainTex ("Base (RGB), Alpha (A)", 2D) = "white" {}
		_ClipRange0 ("Clip Range 0", Vector) = (0, 0, 1, 1)
		_ClipArgs0 ("Clip Args 0", Vector) = (1000, 1000, 0, 1)
		_ClipRange1 ("Clip Range 1", Vector) = (0, 0, 1, 1)
		_ClipArgs1 ("Clip Args 1", Vector) = (1000, 1000, 0, 1)
	}
	SubShader {
		Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
		Pass {
			Cull Off Lighting Off ZWrite Off
			Fog { Mode Off }
			Blend SrcAlpha OneMinusSrcAlpha
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Vector 0 [_ClipRange0]
					Vector 1 [_ClipArgs0]
					Vector 2 [_ClipRange1]
					Vector 3 [_ClipArgs1]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _ClipRange0;
uniform highp vec4 _ClipArgs0;
uniform highp vec4 _ClipRange1;
uniform highp vec4 _ClipArgs1;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_CLIP0;
varying highp vec2 xlv_CLIP1;
highp vec2 ClipRotate (highp vec2 v, highp vec2 sinCos)
{
  return vec2(v.x * sinCos.y - v.y * sinCos.x, v.x * sinCos.x + v.y * sinCos.y);
}
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_CLIP0 = ClipRotate(_glesVertex.xy, _ClipArgs0.zw) * _ClipRange0.zw + _ClipRange0.xy;
  xlv_CLIP1 = ClipRotate(_glesVertex.xy, _ClipArgs1.zw) * _ClipRange1.zw + _ClipRange1.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ClipArgs0;
uniform highp vec4 _ClipArgs1;
varying lowp vec4 xlv_COLOR;
varying mediump vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_CLIP0;
varying highp vec2 xlv_CLIP1;
void main ()
{
  lowp vec4 col = texture2D (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  highp vec2 factor;
  highp float fade = 1.0;
  factor = (vec2(1.0) - abs(xlv_CLIP0)) * _ClipArgs0.xy;
  fade = min(fade, min(factor.x, factor.y));
  factor = (vec2(1.0) - abs(xlv_CLIP1)) * _ClipArgs1.xy;
  fade = min(fade, min(factor.x, factor.y));
  col.a *= clamp(fade, 0.0, 1.0);
  gl_FragData[0] = col;
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Vector 0 [_ClipRange0]
					Vector 1 [_ClipArgs0]
					Vector 2 [_ClipRange1]
					Vector 3 [_ClipArgs1]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _ClipRange0;
uniform highp vec4 _ClipArgs0;
uniform highp vec4 _ClipRange1;
uniform highp vec4 _ClipArgs1;
out lowp vec4 xlv_COLOR;
out mediump vec2 xlv_TEXCOORD0;
out highp vec2 xlv_CLIP0;
out highp vec2 xlv_CLIP1;
highp vec2 ClipRotate (highp vec2 v, highp vec2 sinCos)
{
  return vec2(v.x * sinCos.y - v.y * sinCos.x, v.x * sinCos.x + v.y * sinCos.y);
}
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_COLOR = _glesColor;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_CLIP0 = ClipRotate(_glesVertex.xy, _ClipArgs0.zw) * _ClipRange0.zw + _ClipRange0.xy;
  xlv_CLIP1 = ClipRotate(_glesVertex.xy, _ClipArgs1.zw) * _ClipRange1.zw + _ClipRange1.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform highp vec4 _ClipArgs0;
uniform highp vec4 _ClipArgs1;
in lowp vec4 xlv_COLOR;
in mediump vec2 xlv_TEXCOORD0;
in highp vec2 xlv_CLIP0;
in highp vec2 xlv_CLIP1;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 col = texture (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  highp vec2 factor;
  highp float fade = 1.0;
  factor = (vec2(1.0) - abs(xlv_CLIP0)) * _ClipArgs0.xy;
  fade = min(fade, min(factor.x, factor.y));
  factor = (vec2(1.0) - abs(xlv_CLIP1)) * _ClipArgs1.xy;
  fade = min(fade, min(factor.x, factor.y));
  col.a *= clamp(fade, 0.0, 1.0);
  _glesFragColor = col;
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES3" }
			}
		}
	}
	Fallback Off
}
